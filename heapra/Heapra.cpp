/*
 * Turns reflection requests into long-lived type descriptors and raises the queues' failures
 * through the platform's error call. Each descriptor is built on the first call of its function
 * and the same object is returned from then on. Constructors are found by their one-based place in
 * the list given here, so that order must agree with constrIndex and gunfold in the reflection
 * instances.
 */
#include <heapra/Data/Heapra/Min.hpp>

#include <platform/Control/Exception.hpp>

namespace heapra::detail {

// Callers rely on this not returning: in gunfold, an index of 3 would otherwise run on into the
// insertion case.
void fail(const char* message) { platform::error(std::string_view(message)); }

// The list-indexing failure for a negative position.
void negativeIndex() { platform::error(std::string_view("Prelude.!!: negative index")); }

}  // namespace heapra::detail

#include <heapra/Data/Heapra/Reflection.hpp>

namespace heapra {
namespace {
const platform::DataType* algebraic(const char* name, std::initializer_list<std::pair<const char*, platform::ConstrFixity>> cs,
                                    std::vector<std::string> fields = {}) {
  // Never deleted, so the references handed out stay valid even while other statics are being
  // destroyed at exit.
  auto* dt = new platform::DataType(name, platform::DataRepKind::AlgRep);
  // List order fixes the indices, and every constructor of the type receives the same field names.
  for (const auto& [n, fix] : cs) dt->addConstructor(n, fields, fix);
  return dt;
}
}  // namespace

const platform::DataType& queueDataType() {
  // Initialisation of a local static runs once, even when several threads make the first call
  // together.
  static const platform::DataType* dt =
      algebraic("Data.Heapra.Min.MinQueue", {{"Empty", platform::ConstrFixity::Prefix}, {":<", platform::ConstrFixity::Infix}});
  return *dt;
}
const platform::Constr& emptyConstr() { return queueDataType().indexConstr(1); }
// Index 2 is what constrIndex reports for a non-empty queue.
const platform::Constr& consConstr() { return queueDataType().indexConstr(2); }

namespace binomialqueue {
const platform::DataType& queueDataType() {
  // Shares its type name with the cached queue's descriptor but is a separate object with its own
  // constructor names.
  static const platform::DataType* dt =
      algebraic("Data.Heapra.Min.MinQueue", {{"empty", platform::ConstrFixity::Prefix}, {"<|", platform::ConstrFixity::Infix}});
  return *dt;
}
const platform::Constr& emptyConstr() { return queueDataType().indexConstr(1); }
const platform::Constr& consConstr() { return queueDataType().indexConstr(2); }
}  // namespace binomialqueue

namespace detail {
const platform::DataType& downDataType() {
  static const platform::DataType* dt =
      algebraic("Data.Heapra.Internals.Down.Down", {{"Down", platform::ConstrFixity::Prefix}}, {"unDown"});
  return *dt;
}
const platform::DataType& maxQueueDataType() {
  static const platform::DataType* dt = algebraic("Data.Heapra.Max.MaxQueue", {{"MaxQ", platform::ConstrFixity::Prefix}});
  return *dt;
}
const platform::DataType& minHeapraDataType() {
  static const platform::DataType* dt = algebraic("Data.Heapra.Prio.Min.MinHeapra",
                                                  {{"Empty", platform::ConstrFixity::Prefix}, {":<", platform::ConstrFixity::Infix}});
  return *dt;
}
const platform::DataType& maxHeapraDataType() {
  static const platform::DataType* dt =
      algebraic("Data.Heapra.Prio.Max.Internals.MaxHeapra", {{"MaxPQ", platform::ConstrFixity::Prefix}});
  return *dt;
}
}  // namespace detail
}  // namespace heapra
