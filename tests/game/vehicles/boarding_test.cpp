#include "VehiclesFixture.h"
