/*
 * Gives the abstract device link its one out-of-line virtual destructor.
 */
#include "core/devicelink.h"

DeviceLink::~DeviceLink() = default;
