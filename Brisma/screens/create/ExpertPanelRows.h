#pragma once

class ExpertModeView;
class QVBoxLayout;

// Builds the expert panel's rows into `rows` and fills the panel's row members. The rows only
// take their shape here: their colours and texts that depend on the theme come afterwards.
class ExpertPanelRows
{
public:
    static void build(ExpertModeView *panel, QVBoxLayout *rows);

private:
    static void buildToolsRow(ExpertModeView *panel, QVBoxLayout *rows);
    static void buildEngineRow(ExpertModeView *panel, QVBoxLayout *rows);
    static void buildInputImageRow(ExpertModeView *panel, QVBoxLayout *rows);
    static void buildSliderRows(ExpertModeView *panel, QVBoxLayout *rows);
    static void buildAspectRatioRow(ExpertModeView *panel, QVBoxLayout *rows);
    static void buildSeedRow(ExpertModeView *panel, QVBoxLayout *rows);
    static void buildSamplerRow(ExpertModeView *panel, QVBoxLayout *rows);
};
