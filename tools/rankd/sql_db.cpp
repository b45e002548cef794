/*
 * Reads a number out of a text result and lends out pooled connections: Acquire reuses an idle one
 * or opens another, and the lease's destructor gives it back through Return.
 */
#include "tools/rankd/sql_db.h"

#include <charconv>

namespace rankd {

int64_t SqlResult::Int(int64_t fallback) const {
  if (rows.empty() || rows[0].empty() || !rows[0][0]) return fallback;
  const std::string& text = *rows[0][0];
  int64_t value = fallback;
  // Text that does not start with a number leaves the fallback in place.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

SqlPool::Lease SqlPool::Acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      std::unique_ptr<SqlDb> db = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(db));
    }
  }
  // Opened outside the lock, so a slow connect does not hold up other threads.
  return Lease(*this, open_());
}

void SqlPool::Return(std::unique_ptr<SqlDb> db) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(db));
}

}  // namespace rankd
