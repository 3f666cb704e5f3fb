#pragma once

#include <functional>

class TMetaClass;

// Root of every platform object; lists and events carry objects through it.
class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// The base of everything the class registry can record: the registry's walk
// up a class's ancestors stops after this class.
class TPersistent : public TObject {
public:
  static const TMetaClass& StaticClass();
  virtual const TMetaClass& ClassType() const;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
