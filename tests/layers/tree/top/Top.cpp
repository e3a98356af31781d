#include "Beside.h"
#include "top/Top.h"
#include <vector>
