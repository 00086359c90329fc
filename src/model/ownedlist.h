#pragma once

#include <algorithm>
#include <memory>
#include <vector>

// An ordered list that owns its elements. Elements keep their address while
// they are in the list; Take() hands one out without freeing it, so trains can
// move from one track to another.
template <typename T>
class TOwnedList {
public:
    int Count() const { return static_cast<int>(Items.size()); }
    bool IsEmpty() const { return Items.empty(); }
    T *At(int index) const { return Items.at(static_cast<size_t>(index)).get(); }
    T *operator[](int index) const { return At(index); }
    T *First() const { return Items.empty() ? nullptr : Items.front().get(); }
    T *Last() const { return Items.empty() ? nullptr : Items.back().get(); }

    T *Append(std::unique_ptr<T> item)
    {
        Items.push_back(std::move(item));
        return Items.back().get();
    }
    T *Insert(int index, std::unique_ptr<T> item)
    {
        index = std::clamp(index, 0, Count());
        return Items.insert(Items.begin() + index, std::move(item))->get();
    }
    int IndexOf(const T *item) const
    {
        for (size_t i = 0; i < Items.size(); ++i)
            if (Items[i].get() == item)
                return static_cast<int>(i);
        return -1;
    }
    // Removes the element from the list without freeing it.
    std::unique_ptr<T> Take(int index)
    {
        std::unique_ptr<T> item = std::move(Items.at(static_cast<size_t>(index)));
        Items.erase(Items.begin() + index);
        return item;
    }
    std::unique_ptr<T> Take(const T *item)
    {
        const int index = IndexOf(item);
        return index < 0 ? nullptr : Take(index);
    }
    void Delete(int index) { Take(index); }
    void Clear() { Items.clear(); }
    // Orders the elements by `less` on their pointers; equal ones keep their order.
    template <typename Less>
    void Sort(Less less)
    {
        std::stable_sort(Items.begin(), Items.end(), [&less](const std::unique_ptr<T> &a, const std::unique_ptr<T> &b) {
            return less(a.get(), b.get());
        });
    }
    void Move(int from, int to)
    {
        auto item = Take(from);
        Insert(to, std::move(item));
    }

    auto begin() const { return PtrIterator{Items.begin()}; }
    auto end() const { return PtrIterator{Items.end()}; }

private:
    using Storage = std::vector<std::unique_ptr<T>>;
    struct PtrIterator {
        typename Storage::const_iterator It;
        T *operator*() const { return It->get(); }
        PtrIterator &operator++()
        {
            ++It;
            return *this;
        }
        bool operator!=(const PtrIterator &other) const { return It != other.It; }
        bool operator==(const PtrIterator &other) const { return It == other.It; }
    };
    Storage Items;
};
