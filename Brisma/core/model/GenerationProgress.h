#pragma once

#include <QByteArray>
#include <optional>

// Where a running generation stands, as the backend reports it while the pictures are made.
struct GenerationProgress
{
    enum class State { queued, running, over };

    State state = State::queued;
    int queuePosition = 0; // 1 for the next to start; 0 when not known or not waiting
    double fraction = 0.0; // 0 to 1 over all pictures
    int picture = 0; // 1-based picture being made; 0 when not known
    int pictures = 0;
    std::optional<double> secondsLeft;

    // The backend's progress reply; nothing when it is no such reply.
    static std::optional<GenerationProgress> fromJson(const QByteArray &json);

    bool operator==(const GenerationProgress &) const = default;
};
