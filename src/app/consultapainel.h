#pragma once

namespace app {

// A window that a figure of the dashboard opens on what the figure counts
// (the overdue notes on the customers' report), already searched; opened
// from the menu it starts as always.
class ConsultaDoPainel
{
public:
    virtual ~ConsultaDoPainel() = default;
    virtual void consultaDoPainel() = 0;
};

} // namespace app
