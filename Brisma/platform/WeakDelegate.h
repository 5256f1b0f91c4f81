#pragma once

#include <QObject>
#include <QPointer>

// A weak reference to a delegate protocol implemented by a QObject (a screen or a view model).
// The protocol itself is a plain abstract class; the object that implements it is watched, so
// a call after the implementer is gone finds nothing instead of a dangling pointer.
template<typename Protocol> class WeakDelegate
{
public:
    WeakDelegate() = default;

    template<typename Implementer>
    WeakDelegate(Implementer *implementer) // NOLINT: assigning a delegate reads like the toolkit
        : m_object(implementer)
        , m_protocol(implementer)
    {
        static_assert(std::is_base_of_v<QObject, Implementer>, "a delegate must be a QObject");
    }

    Protocol *get() const { return m_object ? m_protocol : nullptr; }
    Protocol *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    QObject *object() const { return m_object.data(); }

private:
    QPointer<QObject> m_object;
    Protocol *m_protocol = nullptr;
};
