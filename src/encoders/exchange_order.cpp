// Why this gives the order of the exchange steps.
//
// Pass i of the steps keeps the running minimum at position i and exchanges it with every
// later entry that is strictly smaller. The entries it meets as minima form a chain of
// positions i = p0 < p1 < ... < pL, each the first entry after the one before that is
// smaller, so pL holds the first occurrence of the smallest description from i on. The pass
// moves the entry of pL to i and the entry of each other chain position one step along the
// chain. The result is sorted; only the order within a run of equal descriptions is left to
// find.
//
// Take one description d and call the other entries smaller or greater than d. An entry equal
// to d is on a pass's chain only if every entry before it (from i on) is greater, so at most
// the first one is, and then the chain goes on to the first smaller entry after it, which is
// the first smaller entry of all: the entry equal to d jumps there, past the others equal to d
// that stand before that smaller entry. The pass places a smaller entry at i, and where the
// first smaller entry stood there is now a greater or equal one. Seen as a sequence of "equal"
// and "smaller" marks, every pass while smaller entries remain removes the first "smaller" and
// moves the first "equal" before it, if there is one, behind the other "equal"s before it.
// Once no smaller entry is left, each pass takes the first remaining entry equal to d without
// moving the others. So the run ends in the order of a queue fed from the original sequence:
// an entry equal to d joins at the back, a smaller entry moves the front to the back (when
// the queue is not empty), greater entries change nothing.
//
// With r_t smaller entries between the t-th and the next member of the run (after the last
// member: up to the end), the queue is "join x_0, rotate r_0 times, join x_1, ...". Seen as a
// circle with a front, joining puts the new member just before the front and rotating moves
// the front on, so the members' places on the circle follow from undoing the steps from the
// last: with the front at the first final place, move it back r_t places, and the place before
// it is x_t's. Counting trees make each step O(log N).
#include "encoders/exchange_order.h"

#include <algorithm>
#include <new>
#include <numeric>

namespace zuattach::detail {
namespace {

// Counting (Fenwick) trees over `n` places: tree[1..n], place p at tree index p + 1.
void AddAt(std::size_t* tree, std::size_t n, std::size_t place) {
    for (std::size_t i = place + 1; i <= n; i += i & (~i + 1)) {
        ++tree[i];
    }
}

void RemoveAt(std::size_t* tree, std::size_t n, std::size_t place) {
    for (std::size_t i = place + 1; i <= n; i += i & (~i + 1)) {
        --tree[i];
    }
}

// The count over places [0, end).
std::size_t CountBefore(const std::size_t* tree, std::size_t end) {
    std::size_t count = 0;
    for (std::size_t i = end; i > 0; i -= i & (~i + 1)) {
        count += tree[i];
    }
    return count;
}

// The place of the occupied place of rank `rank` (from 0), for trees of counts 0 and 1.
std::size_t PlaceOfRank(const std::size_t* tree, std::size_t n, std::size_t rank) {
    std::size_t step = 1;
    while (step * 2 <= n) {
        step *= 2;
    }
    std::size_t place = 0;
    for (; step > 0; step /= 2) {
        if (place + step <= n && tree[place + step] <= rank) {
            place += step;
            rank -= tree[place];
        }
    }
    return place;
}

// Every one of the `n` places occupied once.
void FillOnes(std::size_t* tree, std::size_t n) {
    for (std::size_t i = 1; i <= n; ++i) {
        tree[i] = i & (~i + 1);
    }
}

}  // namespace

bool ExchangeOrder::Reserve(std::size_t count) noexcept {
    m_reserved = 0;
    m_order.reset(new (std::nothrow) std::size_t[count + 1]);
    m_placed.reset(new (std::nothrow) std::size_t[count + 1]);
    m_slots.reset(new (std::nothrow) std::size_t[count + 1]);
    m_rounds.reset(new (std::nothrow) std::size_t[count + 1]);
    m_members.reset(new (std::nothrow) std::size_t[count + 1]);
    if (!m_order || !m_placed || !m_slots || !m_rounds || !m_members) {
        return false;
    }
    m_reserved = count;
    return true;
}

const std::size_t* ExchangeOrder::Sort(const std::string_view* descriptions, std::size_t count) {
    m_count = count < m_reserved ? count : m_reserved;
    std::size_t* order = m_order.get();
    std::iota(order, order + m_count, std::size_t{0});
    std::sort(order, order + m_count, [descriptions](std::size_t a, std::size_t b) {
        if (DescriptionGreater(descriptions[b], descriptions[a])) {
            return true;
        }
        return a < b && !DescriptionGreater(descriptions[a], descriptions[b]);
    });
    std::fill(m_placed.get(), m_placed.get() + m_count + 1, std::size_t{0});
    for (std::size_t begin = 0; begin < m_count;) {
        std::size_t end = begin + 1;
        while (end < m_count && descriptions[order[end]] == descriptions[order[begin]]) {
            ++end;
        }
        if (end - begin > 1) {
            OrderRun(begin, end);
        }
        for (std::size_t k = begin; k < end; ++k) {
            AddAt(m_placed.get(), m_count, order[k]);
        }
        begin = end;
    }
    return order;
}

// Reorders the run order[begin, end), whose members are in index order, into the order the
// exchange steps leave it in. m_placed counts the entries of smaller descriptions.
void ExchangeOrder::OrderRun(std::size_t begin, std::size_t end) {
    std::size_t* order = m_order.get();
    const std::size_t members = end - begin;
    for (std::size_t t = 0; t < members; ++t) {
        const std::size_t next = t + 1 < members ? order[begin + t + 1] : m_count;
        m_rounds[t] =
            CountBefore(m_placed.get(), next) - CountBefore(m_placed.get(), order[begin + t] + 1);
    }
    std::size_t* slots = m_slots.get();
    FillOnes(slots, members);
    std::size_t front = 0;  // the rank of the front among the places still occupied
    for (std::size_t t = members; t-- > 0;) {
        const std::size_t size = t + 1;
        front = (front + size - m_rounds[t] % size) % size;
        const std::size_t rank = (front + size - 1) % size;
        const std::size_t place = PlaceOfRank(slots, members, rank);
        RemoveAt(slots, members, place);
        m_members[place] = order[begin + t];
        if (rank < front) {
            --front;
        }
    }
    std::copy(m_members.get(), m_members.get() + members, order + begin);
}

}  // namespace zuattach::detail
