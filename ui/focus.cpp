/*
 * Orders the buttons by position and steps through that order. It is sorted anew at each step, so
 * no stored order can go stale; callers pass and receive btnList indexes.
 */
#include "ui/focus.h"

#include <algorithm>
#include <numeric>

#include "ui/app.h"

namespace kalvora {

std::vector<int> readingOrder(const std::vector<button>& btnList) {
    std::vector<int> order(btnList.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so buttons at the same Y and X keep their table order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const button& x = btnList[static_cast<std::size_t>(a)];
        const button& y = btnList[static_cast<std::size_t>(b)];
        return x.Y != y.Y ? x.Y < y.Y : x.X < y.X;
    });
    return order;
}

int stepFocus(const std::vector<button>& btnList, int from, int step) {
    const std::vector<int> order = readingOrder(btnList);
    const int n = static_cast<int>(order.size());
    if (n == 0) return -1;
    const auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end()) return step >= 0 ? order.front() : order.back();
    const int k = static_cast<int>(at - order.begin());
    // Adding n keeps the index from going negative: for n = 5, k = 0, step -1, (-1 % 5 + 5) % 5 =
    // 4.
    return order[static_cast<std::size_t>(((k + (step >= 0 ? 1 : -1)) % n + n) % n)];
}

int ringButton(const app& a) {
    return a.pointer.ring(a.btnList.size());
}

}  // namespace kalvora
