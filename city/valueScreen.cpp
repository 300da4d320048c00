/*
 * Defines the shared screen size, zero until something writes it.
 */
#include "city/valueScreen.h"

namespace city {

int valueScreen::width = 0;
int valueScreen::height = 0;

}  // namespace city
