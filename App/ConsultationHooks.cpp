#include "App/ConsultationHooks.h"

namespace {
std::shared_ptr<ConsultationHooks>& installed()
{
    static std::shared_ptr<ConsultationHooks> hooks;
    return hooks;
}
} // namespace

void ConsultationHooks::install(std::shared_ptr<ConsultationHooks> hooks)
{
    installed() = std::move(hooks);
}

ConsultationHooks* ConsultationHooks::current()
{
    return installed().get();
}
