/*
 * Makes LocalPaymentKit the implementation behind the interface, shared by its holders.
 */
#include "Platform/kits/PaymentKit.h"

#include "Platform/kits/LocalPaymentKit.h"

namespace platform {

std::shared_ptr<PaymentKit> PaymentKit::createDefault()
{
    return std::make_shared<LocalPaymentKit>();
}

} // namespace platform
