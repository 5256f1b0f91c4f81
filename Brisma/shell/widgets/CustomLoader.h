#pragma once

#include "shell/widgets/FrameAnimationView.h"
#include "shell/widgets/LoaderShield.h"

#include <QImage>
#include <QLabel>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <functional>

class GenerationRun;

// The blocking loader shown while a picture is being made: the key window is covered by a dark
// blur that takes every touch and key, with a red animated strip in its middle. While it follows
// a generation, a line under the strip tells how far it is and a Cancel button (or Escape) stops
// it. One shared instance, built on first use; callers pair each showLoader with a hideLoader.
// A followed generation that goes away without its screen hearing of it (the screen closed)
// takes the loader with it, so the loader never outlives the work it stands for.
class CustomLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr int removableSubviewTag = 101;
    static constexpr int frameCount = 40;

    static CustomLoader &shared();

    void showLoader();
    void hideLoader();
    bool isShowing() const;

    // Shows the progress of this generation under the strip and offers Cancel, until the loader
    // hides or the generation ends. When the generation is destroyed, the loader hides. With
    // `keepWorking`, a "Keep working" button beside Cancel lets the generation go on in the
    // background: keepWorking runs and the loader hides.
    void follow(GenerationRun *generation, std::function<void()> keepWorking = {});
    QLabel *progressLabel() const { return m_progressLabel; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *keepWorkingButton() const { return m_keepWorkingButton; }

    LoaderShield *backImage() const { return m_backImage; }
    QWidget *loaderBackGround() const { return m_loaderBackGround; }
    FrameAnimationView *loaderImage() const { return m_loaderImage; }
    QLabel *titleLabel() const { return m_titleLabel; }
    double SCREEN_WIDTH = 0.0;
    double SCREEN_HEIGHT = 0.0;
    const QList<QImage> &imgArray() const { return m_imgArray; }

    // The frames in playing order: "Layer 40.png", then "Layer 1.png" to "Layer 39.png".
    static QList<QImage> loadFrames();
    static QColor tintColor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CustomLoader();
    void layoutIn(const QRect &bounds);
    void showFollowing();
    void cancelFollowed();
    void keepWorkingOnFollowed();

    QPointer<LoaderShield> m_backImage;
    QPointer<QWidget> m_loaderBackGround;
    QPointer<FrameAnimationView> m_loaderImage;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_progressLabel;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QPushButton> m_keepWorkingButton;
    std::function<void()> m_keepWorking;
    QPointer<GenerationRun> m_followed;
    QMetaObject::Connection m_progressConnection;
    QMetaObject::Connection m_endConnection;
    QPointer<QWidget> m_focusBefore;
    QList<QImage> m_imgArray;
    QPointer<QWidget> m_host;
};
