#pragma once

#include <stdexcept>

// A counted handle to a heap object of a polymorphic type: copies share the
// object, and the last handle to go deletes it through its virtual
// destructor. The count is a plain integer: a handle and its copies are used
// by one thread at a time.
template <typename T>
class Ref_handle
{
public:
    Ref_handle() = default;

    // Takes the object over; a null object gives an unbound handle.
    explicit Ref_handle(T *object)
        : m_object(object), m_count(object ? new int(1) : nullptr)
    {
    }

    Ref_handle(const Ref_handle &other)
        : m_object(other.m_object), m_count(other.m_count)
    {
        if (m_count)
            ++*m_count;
    }

    Ref_handle(Ref_handle &&other) noexcept
        : m_object(other.m_object), m_count(other.m_count)
    {
        other.m_object = nullptr;
        other.m_count = nullptr;
    }

    ~Ref_handle() { release(); }

    // Takes the other share first, so assigning a handle to itself (or to a
    // copy of itself) never deletes the object.
    Ref_handle &operator=(const Ref_handle &other)
    {
        T *object = other.m_object;
        int *count = other.m_count;
        if (count)
            ++*count;
        release();
        m_object = object;
        m_count = count;
        return *this;
    }

    Ref_handle &operator=(Ref_handle &&other) noexcept
    {
        if (this != &other) {
            release();
            m_object = other.m_object;
            m_count = other.m_count;
            other.m_object = nullptr;
            other.m_count = nullptr;
        }
        return *this;
    }

    T *get() const
    {
        if (!m_object)
            throw std::runtime_error("unbound Ref_handle");
        return m_object;
    }

    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }

    // Drops this handle's share; the handle is unbound afterwards.
    // (GCC cannot tell two handles' counts apart and warns of a use after
    // free when one of them was deleted earlier in the same function.)
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    void release()
    {
        T *object = m_object;
        int *count = m_count;
        m_object = nullptr;
        m_count = nullptr;
        if (count && --*count == 0) {
            delete count;
            delete object;
        }
    }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

    bool isBound() const { return m_object != nullptr; }
    int useCount() const { return m_count ? *m_count : 0; }

    friend bool operator==(const Ref_handle &a, const Ref_handle &b) { return a.m_object == b.m_object; }
    friend bool operator!=(const Ref_handle &a, const Ref_handle &b) { return a.m_object != b.m_object; }

private:
    T *m_object = nullptr;
    int *m_count = nullptr;
};
