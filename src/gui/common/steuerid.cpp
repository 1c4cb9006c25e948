/*
 * Stores an object's id as its name and as a dynamic property, and reads it back from the property
 * alone.
 */
#include "common/steuerid.h"

#include <QVariant>

namespace klav {

namespace {
constexpr const char* IdEigenschaft = "klavId";
}

void SetzeId(QObject* o, int id) {
    o->setObjectName(QString::number(id));
    o->setProperty(IdEigenschaft, id);
}

int IdVon(const QObject* o) {
    const QVariant id = o ? o->property(IdEigenschaft) : QVariant();
    return id.isValid() ? id.toInt() : -1;
}

} // namespace klav
