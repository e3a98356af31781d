#include "mid/Mid.h"
#include "top/Top.h"
