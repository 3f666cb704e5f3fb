#pragma once

#include <memory>

class TForm;

// Counts one running handler on a form for as long as it lives; a release
// asked for meanwhile waits until the last such handler has returned.
class THandlerScope {
public:
  explicit THandlerScope(TForm* form);
  ~THandlerScope();
  THandlerScope(const THandlerScope&) = delete;
  THandlerScope& operator=(const THandlerScope&) = delete;

private:
  std::weak_ptr<TForm*> FForm;
};
