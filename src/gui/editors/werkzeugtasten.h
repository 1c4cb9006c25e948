// The tool keys of the graphical editor (its table 3000) and of the tool bar (table
// 11500, which lacks the digits: its entry fields take them).
#pragma once

#include <QKeySequence>

#include <vector>

namespace klav {

// A key and the command it gives.
struct TastenBefehl {
    int id;
    QKeySequence taste;
};
const std::vector<TastenBefehl>& WerkzeugTasten();
// The digit keys 1, 2, 4, 8, 6 and 3, which only the editor has.
bool NurImEditor(int id);

} // namespace klav
