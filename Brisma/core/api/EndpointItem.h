#pragma once

#include "core/api/EndPointType.h"

#include <QString>

// The backend's endpoints. textWithImage only lends the direct generation request its method;
// nothing is ever sent to its own address, and its prompt is not part of any address.
class EndpointItem : public EndPointType
{
public:
    enum class Case { styles, randomPrompts, enhancers, ideas, textWithImage };

    static EndpointItem styles() { return EndpointItem(Case::styles); }
    static EndpointItem randomPrompts() { return EndpointItem(Case::randomPrompts); }
    static EndpointItem enhancers() { return EndpointItem(Case::enhancers); }
    static EndpointItem ideas() { return EndpointItem(Case::ideas); }
    static EndpointItem textWithImage(const QString &prompt)
    {
        return EndpointItem(Case::textWithImage, prompt);
    }

    Case kind() const { return m_case; }
    QString prompt() const { return m_prompt; }
    QString path() const;

    // The configured backend base URL followed by the path.
    QUrl url() const override;
    QByteArray httpMethod() const override;

    // The backend base URL followed by path.
    static QUrl backendUrl(const QString &path);
    // base followed by path; a missing slash between them is supplied.
    static QUrl joined(const QUrl &base, const QString &path);

private:
    explicit EndpointItem(Case value, const QString &prompt = {})
        : m_case(value)
        , m_prompt(prompt)
    {
    }

    Case m_case;
    QString m_prompt;
};
