#pragma once
// The barrier around every event handler. A handler that throws one of the
// platform errors (a file, range or conversion error) stops there; the barrier
// shows the message in an error box through the dialog service and returns,
// so the event loop and the program go on. A handler the user stopped at a
// question (Cancelled) stops there without a box. Any other exception is
// caught as a last resort the same way, so no exception ever unwinds
// through Qt.
//
// Every barrier catches on its own: a handler called directly from another
// handler is not a new event and is called without the barrier, so its error
// stops the caller too.

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include <QObject>

namespace vantrel {

// Runs handler. Returns true when it ran to its end, false when it threw
// (the message has then been shown once, or the user cancelled).
bool RunGuarded(const std::function<void()>& handler);

// Shows the error box the barrier uses for a caught error.
void ShowErrorMessage(const QString& message);

// For work whose failure must not stop the handler that asks for it, such as
// the settings a window writes on its way out: a window that cannot close
// because its settings file cannot be written would lock the user in. The
// first platform error is shown, later ones are not (one report per owner,
// so a window writing on every close or button does not repeat the box);
// the caller goes on either way.
class ReportFirstError {
 public:
  // Runs action; returns whether it ran to its end.
  bool Run(const std::function<void()>& action);

 private:
  bool reported_ = false;
};

namespace detail {

template <class F>
struct CallArgs : CallArgs<decltype(&std::remove_cvref_t<F>::operator())> {};
template <class C, class R, class... A>
struct CallArgs<R (C::*)(A...) const> {
  using Tuple = std::tuple<A...>;
};
template <class C, class R, class... A>
struct CallArgs<R (C::*)(A...)> {
  using Tuple = std::tuple<A...>;
};
template <class R, class... A>
struct CallArgs<R (*)(A...)> {
  using Tuple = std::tuple<A...>;
};

template <class Fn, class... A>
auto MakeGuarded(Fn fn, std::tuple<A...>*) {
  return [fn = std::move(fn)](A... args) { RunGuarded([&] { fn(args...); }); };
}

}  // namespace detail

// Wraps a callable (lambda with a fixed parameter list, function pointer,
// std::function) into one with the same parameters that runs it through the
// barrier. Qt may then pass it fewer signal arguments, as with any slot.
template <class Fn>
auto Guarded(Fn fn) {
  using Tuple = typename detail::CallArgs<Fn>::Tuple;
  return detail::MakeGuarded(std::move(fn), static_cast<Tuple*>(nullptr));
}

// Connects a Qt signal to a handler through the barrier. The handler takes
// the leading arguments of the signal it needs (none, usually).
//   Connect(okButton, &QPushButton::clicked, this, &TSetupForm::OKBitBtnClick);
//   Connect(edit, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
template <class Sender, class Signal, class Obj, class Cls, class R, class... A>
QMetaObject::Connection Connect(Sender* sender, Signal signal, Obj* receiver,
                                R (Cls::*handler)(A...)) {
  return QObject::connect(sender, signal, receiver, [receiver, handler](A... args) {
    RunGuarded([&] { (receiver->*handler)(args...); });
  });
}

template <class Sender, class Signal, class Fn>
QMetaObject::Connection Connect(Sender* sender, Signal signal, QObject* context, Fn handler) {
  return QObject::connect(sender, signal, context, Guarded(std::move(handler)));
}

}  // namespace vantrel
