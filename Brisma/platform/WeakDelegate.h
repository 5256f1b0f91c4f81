#pragma once

#include <QObject>
#include <QPointer>

// A delegate protocol held weakly. Delegates are usually screens or view models (QObjects);
// once the object is gone get() answers null instead of a dangling pointer. A delegate that is
// not a QObject is held as a plain pointer and must outlive its holder.
template<typename Protocol>
class WeakDelegate
{
public:
    WeakDelegate() = default;
    WeakDelegate(Protocol *delegate) { reset(delegate); } // NOLINT: assigning reads like the toolkit

    void reset(Protocol *delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject *>(delegate);
        m_isObject = m_object != nullptr;
    }

    Protocol *get() const { return m_isObject && !m_object ? nullptr : m_delegate; }
    Protocol *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Protocol *m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};
