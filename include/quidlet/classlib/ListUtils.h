// SPDX-License-Identifier: MIT
#pragma once
// Lists of owned components and child controls. Owners and parents free
// their children from the back, so the entry a removal looks for is almost
// always the last one: looked for from the end, freeing N children costs N
// steps, not N * N / 2.

#include <algorithm>
#include <iterator>
#include <vector>

namespace quidlet {

// Takes Item out of List, which holds it at most once.
template <typename T, typename U>
void EraseFromBack(std::vector<T>& List, const U& Item)
{
  const auto Found = std::find(List.rbegin(), List.rend(), Item);
  if (Found != List.rend()) List.erase(std::next(Found).base());
}

} // namespace quidlet
