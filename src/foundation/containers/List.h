#pragma once
// A circular doubly linked list with a sentinel node. Its nodes, the sentinel
// included, come from one pool shared by every list of the same kind
// (ListNodeFactory_Pool), so the many short lists of the simulation cost no
// allocation while their pool has nodes; a full pool grows by a block of its
// first size and the lists keep working. Merge, Sort, SpliceRange, Swap and Reverse relink
// nodes and never copy values.
//
// The kinds used across the system, with their pool capacities, are in
// ListKinds.h. Lists are used on the main thread only; the pools have no
// lock.

#include "foundation/containers/Pool.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

namespace Tarv {

struct ListLinks {
    ListLinks* next = nullptr;
    ListLinks* prev = nullptr;
};

template <class T>
struct ListNode : ListLinks {
    explicit ListNode(const T& v) : value(v) {}
    T value;
};

// The node source of one list kind: a pool of blocks of N + 1 nodes (N
// elements and one sentinel), built on first use and destroyed at exit. The tag only
// keeps kinds with the same element type and size apart; the flag is part of
// the type only.
template <class T, int32_t N, class Tag, int32_t Flag>
class ListNodeFactory_Pool {
    static_assert(N >= 0);

public:
    using Node = ListNode<T>;
    static constexpr int32_t kNodeCount = N + 1;

    static Pool& GetPool()
    {
        static Pool pool(static_cast<int32_t>(sizeof(Node)), kNodeCount, static_cast<int32_t>(alignof(Node)));
        return pool;
    }
    // Makes the first block now, so that the kind's first node later costs
    // no allocation.
    static void Prepare() { GetPool().Init(); }
    static void Reserve(int32_t nodes) { GetPool().Reserve(nodes); }
    static Node* CreateNode(const T& value) { return new (GetPool().Allocate()) Node(value); }
    static ListLinks* CreateSentinel() { return new (GetPool().Allocate()) ListLinks; }
    static void FreeNode(Node* node)
    {
        node->~Node();
        GetPool().Free(node);
    }
    static void FreeSentinel(ListLinks* sentinel)
    {
        sentinel->~ListLinks();
        GetPool().Free(sentinel);
    }
};

template <class T, class Factory>
class List {
public:
    using Node = ListNode<T>;

    template <class Value>
    class IteratorOf {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        IteratorOf() = default;
        explicit IteratorOf(ListLinks* node) : node_(node) {}
        // An iterator converts to its const form.
        template <class Other>
            requires(std::is_same_v<Value, const T> && std::is_same_v<Other, T>)
        IteratorOf(const IteratorOf<Other>& other) : node_(other.NodeLinks())
        {
        }

        Value& operator*() const { return static_cast<Node*>(node_)->value; }
        Value* operator->() const { return &static_cast<Node*>(node_)->value; }
        IteratorOf& operator++()
        {
            node_ = node_->next;
            return *this;
        }
        IteratorOf operator++(int)
        {
            IteratorOf before = *this;
            node_ = node_->next;
            return before;
        }
        IteratorOf& operator--()
        {
            node_ = node_->prev;
            return *this;
        }
        IteratorOf operator--(int)
        {
            IteratorOf before = *this;
            node_ = node_->prev;
            return before;
        }
        friend bool operator==(const IteratorOf& a, const IteratorOf& b) { return a.node_ == b.node_; }

        ListLinks* NodeLinks() const { return node_; }

    private:
        ListLinks* node_ = nullptr;
    };
    using Iterator = IteratorOf<T>;
    using ConstIterator = IteratorOf<const T>;

    List() : sentinel_(Factory::CreateSentinel())
    {
        sentinel_->next = sentinel_;
        sentinel_->prev = sentinel_;
    }
    List(const List& source) : List() { AppendAll(source); }
    // Makes the kind's first nodes ahead of its first list.
    static void PrepareNodes() { Factory::Prepare(); }
    // Room for that many of the kind's nodes, sentinels included, before
    // they are asked for.
    static void ReserveNodes(int32_t nodes) { Factory::Reserve(nodes); }
    ~List()
    {
        Clear();
        Factory::FreeSentinel(sentinel_);
        sentinel_ = nullptr;
    }
    List& operator=(const List& source)
    {
        if (this != &source) {
            Clear();
            AppendAll(source);
        }
        return *this;
    }

    int32_t Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    // An empty list begins at its end without reading its sentinel, which
    // sits in the pool away from the list: a walk of the many empty lists
    // of a tick touches only the lists themselves.
    Iterator Begin() { return Iterator(count_ == 0 ? sentinel_ : sentinel_->next); }
    Iterator End() { return Iterator(sentinel_); }
    ConstIterator Begin() const { return ConstBegin(); }
    ConstIterator End() const { return ConstEnd(); }
    ConstIterator ConstBegin() const { return ConstIterator(count_ == 0 ? sentinel_ : sentinel_->next); }
    ConstIterator ConstEnd() const { return ConstIterator(sentinel_); }
    Iterator begin() { return Begin(); }
    Iterator end() { return End(); }
    ConstIterator begin() const { return ConstBegin(); }
    ConstIterator end() const { return ConstEnd(); }

    T& Front() { return *Begin(); }
    T& Back() { return *Iterator(sentinel_->prev); }
    const T& Front() const { return *ConstBegin(); }
    const T& Back() const { return *ConstIterator(sentinel_->prev); }

    // A new node holding a copy of value, before position.
    Iterator Insert(ConstIterator position, const T& value)
    {
        Node* node = Factory::CreateNode(value);
        Link(node, position.NodeLinks());
        ++count_;
        return Iterator(node);
    }
    // Copies of [first, last) of another list, in order, before position.
    void InsertRange(ConstIterator position, ConstIterator first, ConstIterator last)
    {
        for (; first != last; ++first)
            Insert(position, *first);
    }
    void AppendAll(const List& source) { InsertRange(ConstEnd(), source.ConstBegin(), source.ConstEnd()); }

    T* PushBack(const T& value) { return &*Insert(ConstEnd(), value); }
    T* PushFront(const T& value) { return &*Insert(ConstBegin(), value); }
    // Null, and nothing added, when value is already in the list.
    T* PushBackUnique(const T& value) { return Contains(value) ? nullptr : PushBack(value); }
    T* PushFrontUnique(const T& value) { return Contains(value) ? nullptr : PushFront(value); }

    // Erases the element at position and returns the one that followed; the
    // end position erases nothing and gives Begin.
    Iterator Erase(ConstIterator position)
    {
        ListLinks* links = position.NodeLinks();
        ListLinks* following = links->next;
        if (links == sentinel_)
            return Iterator(following);
        Unlink(links);
        --count_;
        Factory::FreeNode(static_cast<Node*>(links));
        return Iterator(following);
    }
    // Erases the last element; nothing when empty.
    void PopBack() { Erase(ConstIterator(sentinel_->prev)); }
    Iterator EraseRange(ConstIterator first, ConstIterator last)
    {
        while (first != last)
            first = Erase(first);
        return Iterator(last.NodeLinks());
    }
    void Clear()
    {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            EraseRange(ConstBegin(), ConstEnd());
        } else if (count_ != 0) {
            // Freed front to back, as one by one, without relinking the
            // neighbours of each: no element's destruction can look at the
            // list, and the list is empty at the end.
            ListLinks* links = sentinel_->next;
            while (links != sentinel_) {
                ListLinks* following = links->next;
                Factory::FreeNode(static_cast<Node*>(links));
                links = following;
            }
            sentinel_->next = sentinel_;
            sentinel_->prev = sentinel_;
            count_ = 0;
        }
    }
    // Erases the first element equal to value; returns the position after it
    // (End when value is absent).
    Iterator EraseValue(const T& value) { return RemoveValue(value); }
    Iterator RemoveValue(const T& value)
    {
        const Iterator found = FindValue(value);
        return found == End() ? End() : Erase(found);
    }
    // Erases every element equal to value in one pass; returns how many.
    int32_t EraseEvery(const T& value)
    {
        const int32_t before = count_;
        for (Iterator it = Begin(); it != End();)
            it = *it == value ? Erase(it) : std::next(it);
        return before - count_;
    }

    template <class It>
    static It Find(It first, It last, const T& value)
    {
        for (; first != last; ++first) {
            if (*first == value)
                return first;
        }
        return last;
    }
    Iterator FindValue(const T& value) { return Find(Begin(), End(), value); }
    // The last element equal to value, searched from the back: quicker for
    // what was added last. End when absent.
    Iterator FindLastValue(const T& value)
    {
        for (ListLinks* links = sentinel_->prev; links != sentinel_; links = links->prev) {
            if (ValueOf(links) == value)
                return Iterator(links);
        }
        return End();
    }
    ConstIterator FindValue(const T& value) const { return Find(ConstBegin(), ConstEnd(), value); }
    bool Contains(const T& value) const { return FindValue(value) != ConstEnd(); }

    // Element i counted from 0; an index no element has gives Begin.
    Iterator IteratorAt(int32_t i) { return Iterator(LinksAt(i)); }
    ConstIterator ConstIteratorAt(int32_t i) const { return ConstIterator(LinksAt(i)); }

    // Moves the n nodes [first, last) of source before position, without
    // copying or allocating. n is the caller's count of the moved nodes.
    void SpliceRange(ConstIterator position, List& source, ConstIterator first, ConstIterator last, int32_t n)
    {
        if (first == last)
            return;
        ListLinks* head = first.NodeLinks();
        ListLinks* tail = last.NodeLinks()->prev;
        head->prev->next = last.NodeLinks();
        last.NodeLinks()->prev = head->prev;
        ListLinks* at = position.NodeLinks();
        head->prev = at->prev;
        tail->next = at;
        at->prev->next = head;
        at->prev = tail;
        if (&source != this) {
            count_ += n;
            source.count_ -= n;
        }
    }

    // Merges the sorted source into this sorted list; the source ends empty.
    // Of equal elements, this list's come first.
    template <class Ordering = std::less<>>
    void Merge(List& source, Ordering ordering = {})
    {
        if (&source == this)
            return;
        ListLinks* target = sentinel_->next;
        ListLinks* next = source.sentinel_->next;
        while (target != sentinel_) {
            if (next == source.sentinel_)
                return;
            if (ordering(ValueOf(next), ValueOf(target))) {
                ListLinks* moved = next;
                next = next->next;
                Unlink(moved);
                --source.count_;
                Link(moved, target);
                ++count_;
            } else {
                target = target->next;
            }
        }
        SpliceRange(ConstEnd(), source, ConstIterator(next), source.ConstEnd(), source.count_);
    }

    // Stable bottom-up merge sort over 26 bins; relinks nodes only.
    template <class Ordering = std::less<>>
    void Sort(Ordering ordering = {})
    {
        if (count_ < 2)
            return;
        constexpr int32_t kBinCount = 26;
        List carry;
        List bins[kBinCount];
        int32_t binsInUse = 0;
        while (!IsEmpty()) {
            carry.SpliceRange(carry.ConstBegin(), *this, ConstBegin(), ConstIterator(sentinel_->next->next), 1);
            int32_t b = 0;
            for (; b < binsInUse && !bins[b].IsEmpty(); ++b) {
                bins[b].Merge(carry, ordering);
                bins[b].Swap(carry);
            }
            if (b == kBinCount - 1) {
                bins[b - 1].Merge(carry, ordering);
            } else {
                bins[b].Swap(carry);
                if (b == binsInUse)
                    ++binsInUse;
            }
        }
        for (int32_t b = 1; b < binsInUse; ++b)
            bins[b].Merge(bins[b - 1], ordering);
        // Taken back by relinking, so the list keeps its own sentinel.
        List& sorted = bins[binsInUse - 1];
        SpliceRange(ConstEnd(), sorted, sorted.ConstBegin(), sorted.ConstEnd(), sorted.count_);
    }

    void Reverse()
    {
        ListLinks* links = sentinel_;
        do {
            std::swap(links->next, links->prev);
            links = links->prev;
        } while (links != sentinel_);
    }

    // Exchanges the contents (sentinels and counts) of two lists of a kind.
    void Swap(List& other) noexcept
    {
        std::swap(sentinel_, other.sentinel_);
        std::swap(count_, other.count_);
    }

private:
    static const T& ValueOf(const ListLinks* links) { return static_cast<const Node*>(links)->value; }
    // Links node in before position.
    static void Link(ListLinks* node, ListLinks* position)
    {
        node->next = position;
        node->prev = position->prev;
        position->prev->next = node;
        position->prev = node;
    }
    static void Unlink(ListLinks* node)
    {
        node->prev->next = node->next;
        node->next->prev = node->prev;
        node->next = nullptr;
        node->prev = nullptr;
    }
    ListLinks* LinksAt(int32_t i) const
    {
        ListLinks* links = sentinel_->next;
        if (i < 0 || i >= count_)
            return links;
        for (; i > 0; --i)
            links = links->next;
        return links;
    }

    ListLinks* sentinel_;
    int32_t count_ = 0;
};

// A list of one kind: element type, pool capacity, tag and flag.
template <class T, int32_t N, class Tag = T, int32_t Flag = 1>
using PooledList = List<T, ListNodeFactory_Pool<T, N, Tag, Flag>>;

} // namespace Tarv
