/*
 * Makes random UUIDs as upper-case text without braces using QUuid.
 */
#include "Uuid.h"

#include <QUuid>

namespace Uuid {
std::string make() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString(); }
} // namespace Uuid
