#pragma once

#include <QObject>
#include <QPointer>

// A delegate held weakly. Delegates are usually screens (QObjects); once the object is gone
// get() answers null instead of a dangling pointer. A delegate that is not a QObject is held
// as a plain pointer and must outlive its holder.
template<typename Delegate> class WeakDelegate
{
public:
    WeakDelegate() = default;
    WeakDelegate(Delegate *delegate) { reset(delegate); }

    void reset(Delegate *delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject *>(delegate);
        m_isObject = m_object != nullptr;
    }

    Delegate *get() const
    {
        if (m_isObject && !m_object)
            return nullptr;
        return m_delegate;
    }

    Delegate *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Delegate *m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};
