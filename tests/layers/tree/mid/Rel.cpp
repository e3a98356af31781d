#include "../top/Top.h"
