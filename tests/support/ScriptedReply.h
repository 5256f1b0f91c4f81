#pragma once

#include <QByteArray>
#include <QList>
#include <limits>
#include <utility>

// One reply a ScriptedHttpServer gives: status, headers, body.
struct ScriptedReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json"; // sent only with a non-empty body
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Keep the request waiting until ScriptedHttpServer::releaseHeldReplies(), to act while it is
    // in flight (drop its owner, start a second request...).
    bool held = false;
    // When above 0: the body is this many filler bytes, sent in chunks with no announced length
    // (and, as a type the server does not compress, exactly as many bytes on the wire).
    qint64 chunkedBytes = 0;

    static ScriptedReply json(const QByteArray &body, int status = 200)
    {
        ScriptedReply reply;
        reply.status = status;
        reply.body = body;
        return reply;
    }
    static ScriptedReply empty(int status) { return json({}, status); }
    static ScriptedReply bytes(const QByteArray &body, const QByteArray &contentType, int status = 200)
    {
        ScriptedReply reply = json(body, status);
        reply.contentType = contentType;
        return reply;
    }
    static ScriptedReply chunked(qint64 bytes, const QByteArray &contentType = "application/octet-stream")
    {
        ScriptedReply reply;
        reply.contentType = contentType;
        reply.chunkedBytes = bytes;
        return reply;
    }
    // A chunked body that never ends: filler until the client goes away (uncompressed, so the
    // bytes counted are the bytes on the wire).
    static ScriptedReply endless()
    {
        return chunked(std::numeric_limits<qint64>::max());
    }
    static ScriptedReply redirect(int status, const QByteArray &location)
    {
        return empty(status).withHeader("Location", location);
    }

    ScriptedReply withHeader(const QByteArray &name, const QByteArray &value) const
    {
        ScriptedReply reply = *this;
        reply.headers.append(std::pair(name, value));
        return reply;
    }
    ScriptedReply heldUntilReleased() const
    {
        ScriptedReply reply = *this;
        reply.held = true;
        return reply;
    }
};
