#include "Platform/StatusHud.h"

namespace platform {

namespace {
// Until the window's HUD widget exists, the HUD keeps its state so callers behave the same.
class StateOnlyHud final : public StatusHud {
public:
    void showLoading(const QString& status, Mask) override { set(Form::Loading, status); }
    void showInfo(const QString& text) override { set(Form::Info, text); }
    void showSuccess(const QString& text) override { set(Form::Success, text); }
    void showError(const QString& text) override { set(Form::Error, text); }
    void dismiss() override { set(Form::Hidden, {}); }
    Form form() const override { return m_form; }
    QString text() const override { return m_text; }

private:
    void set(Form f, const QString& t)
    {
        m_form = f;
        m_text = t;
    }
    Form m_form = Form::Hidden;
    QString m_text;
};
} // namespace

std::shared_ptr<StatusHud> StatusHud::createDefault()
{
    return std::make_shared<StateOnlyHud>();
}

} // namespace platform
