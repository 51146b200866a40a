/*
 * Keeps the one installed presenter in a process-wide slot that install replaces and current
 * reads.
 */
#include "TipPresenter.h"

namespace {
std::shared_ptr<TipPresenter>& slot()
{
    static std::shared_ptr<TipPresenter> presenter;
    return presenter;
}
} // namespace

void TipPresenter::install(std::shared_ptr<TipPresenter> presenter) { slot() = std::move(presenter); }
TipPresenter* TipPresenter::current() { return slot().get(); }
