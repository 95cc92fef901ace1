#include "Platform/kits/CallKit.h"
