#include "addin/session/hub_neighbours.h"
