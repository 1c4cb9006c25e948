// Help requests: every page, dialog and menu item asks for its panel here; the help
// window of the shell answers once it exists, so no window depends on the shell.
#pragma once

#include <QObject>

#include <functional>

namespace klav {

enum class HilfeAnfrage {
    Panel, // shows a panel; panel 0 is the help on using help
    Index,
};

// Shows the panel (or the index); nothing while no help window answers.
void HilfeMsg(HilfeAnfrage anfrage, int panel);
// The one that shows help, or an empty function for none.
void SetzeHilfeZiel(std::function<void(HilfeAnfrage, int)> ziel);

// Connects the help request of a page or dialog, made by the code that creates it:
// a signal hilfeAngefordert(int panel) shows that panel, hilfeAngefordert() the index.
template <class Q> void VerbindeHilfe(Q* quelle) {
    QObject::connect(quelle, &Q::hilfeAngefordert, quelle, [](auto... panel) {
        if constexpr (sizeof...(panel) == 0)
            HilfeMsg(HilfeAnfrage::Index, 0);
        else
            HilfeMsg(HilfeAnfrage::Panel, panel...);
    });
}

} // namespace klav
