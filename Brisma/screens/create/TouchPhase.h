#pragma once

// Where a touch on a control stands when the control reports a change: the first report of a
// drag comes with began, the ones while the finger moves with moved, the last with ended.
enum class TouchPhase { began, moved, stationary, ended, cancelled };
