#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// A decoded picture from an address: one frame, or the frames of an animation with their delays.
struct WebImage
{
    QList<QImage> frames;
    QList<int> delays; // milliseconds, one per frame

    bool isNull() const { return frames.isEmpty() || frames.first().isNull(); }
    bool isAnimated() const { return frames.size() > 1; }
    QImage image() const { return frames.isEmpty() ? QImage() : frames.first(); }
    qsizetype byteCost() const
    {
        qsizetype bytes = 0;
        for (const QImage &frame : frames)
            bytes += frame.sizeInBytes();
        return bytes;
    }

    // Decodes bytes of any format Qt reads, all frames of an animation included; null when the
    // bytes are no picture.
    static WebImage decode(const QByteArray &bytes);
    // The first frame only, decoded no wider than `width` pixels (a grid's thumbnail).
    static WebImage decodeThumbnail(const QByteArray &bytes, int width);
};
