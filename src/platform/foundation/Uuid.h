/*
 * Declares the UUID text generator.
 */
#pragma once
#include <string>
namespace Uuid {
std::string make(); // upper-case 8-4-4-4-12
}
