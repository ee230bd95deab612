#pragma once
// A value with the changes of commands issued but not yet executed. The
// interface shows what the local player's orders will make of it at once;
// the simulation reads the value alone. The changes are counted only while
// local reservations are shown: the debug switch that forces simulation
// values and the network system's reservation switch each turn them off.

#include "foundation/containers/DynamicVector.h"

#include <cstdint>

namespace Tarv {

struct LocalReservationSwitches {
    bool forceShowSimulationValues = false;
    bool networkReservationsOff = false;

    bool AreShown() const { return !forceShowSimulationValues && !networkReservationsOff; }
};

// The program's switches.
LocalReservationSwitches& GetLocalReservationSwitches();

// The value plus the changes, added in list order in the value's own type;
// the value alone while reservations are not shown.
template <class T>
T SumWithPending(T value, const DynamicVector<T>& changes)
{
    if (!GetLocalReservationSwitches().AreShown())
        return value;
    for (int32_t i = 0; i < changes.Count(); ++i)
        value += changes.Data()[i];
    return value;
}

// A setting's newest pending entry while reservations are shown and one
// waits; the setting itself otherwise.
template <class T, class Entry>
T NewestWithPending(T value, const DynamicVector<Entry>& entries)
{
    if (!GetLocalReservationSwitches().AreShown() || entries.IsEmpty())
        return value;
    return static_cast<T>(entries[entries.Count() - 1]);
}

template <class T>
class PendingValue {
public:
    T Get(bool includePending) const { return includePending ? SumWithPending(value, changes) : value; }

    T value{};
    DynamicVector<T> changes;
};

using PendingFloat = PendingValue<float>;
using PendingInt = PendingValue<int32_t>;

} // namespace Tarv
