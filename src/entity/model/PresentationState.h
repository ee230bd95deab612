#pragma once
// Whether saved state includes what only the local view uses (the empire
// window's open nodes, say). On from start-up; the sync diagnostics turn it
// off while they write the game, so that two peers' dumps compare equal,
// and on again afterwards. Writers consult it; readers always expect the
// values.

namespace Tarv {

bool IsPresentationStateIncluded();
void SetPresentationStateIncluded(bool included);

} // namespace Tarv
