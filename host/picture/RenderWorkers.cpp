#include "host/picture/RenderWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The workers and the pass they share. Written by RunOnWorkers on the painting thread and by the workers, each
// field under `lock` but `next`, which hands out the items.
struct WorkerPool {
    std::mutex turn;  // held by the thread whose pass it is, for the whole pass
    std::mutex lock;
    std::condition_variable wake;  // a pass has begun
    std::condition_variable done;  // the last worker has left a pass
    std::vector<std::thread> threads;
    const std::function<void(size_t)>* work = nullptr;  // the pass's, while it takes workers
    size_t count = 0;
    std::atomic<size_t> next{0};
    unsigned long long pass = 0;  // passes begun
    int wanted = 0;               // workers the pass takes; cut to those that came once the caller's share is done
    int joined = 0;               // workers that came
    int busy = 0;                 // workers in the pass
};

// Never destroyed: its threads wait for passes until the process ends them.
WorkerPool& Pool() {
    static WorkerPool* pool = new WorkerPool;
    return *pool;
}

void TakeItems(WorkerPool& pool, const std::function<void(size_t)>& work, size_t count) {
    for (size_t k = pool.next++; k < count; k = pool.next++) work(k);
}

void WaitForPasses(WorkerPool* pool) {
    unsigned long long seen = 0;
    std::unique_lock<std::mutex> held(pool->lock);
    for (;;) {
        pool->wake.wait(held, [&] { return pool->pass != seen && pool->joined < pool->wanted; });
        seen = pool->pass;
        ++pool->joined;
        ++pool->busy;
        const std::function<void(size_t)>& work = *pool->work;
        const size_t count = pool->count;
        held.unlock();
        TakeItems(*pool, work, count);
        held.lock();
        if (--pool->busy == 0) pool->done.notify_all();
    }
}

}  // namespace

void RunOnWorkers(int threads, size_t count, const std::function<void(size_t)>& work) {
    WorkerPool& pool = Pool();
    const int helpers = int(std::min<size_t>(size_t(std::max(1, threads)), count)) - 1;
    if (helpers <= 0) {
        for (size_t k = 0; k < count; ++k) work(k);
        return;
    }
    std::lock_guard<std::mutex> turn(pool.turn);
    {
        std::lock_guard<std::mutex> held(pool.lock);
        while (int(pool.threads.size()) < helpers) pool.threads.emplace_back(WaitForPasses, &pool);
        pool.work = &work;
        pool.count = count;
        pool.next = 0;
        ++pool.pass;
        pool.wanted = helpers;
        pool.joined = 0;
    }
    pool.wake.notify_all();
    TakeItems(pool, work, count);
    // Every item is taken: a worker that has not come yet has nothing left to do and must not come late.
    std::unique_lock<std::mutex> held(pool.lock);
    pool.wanted = pool.joined;
    pool.done.wait(held, [&] { return pool.busy == 0; });
    pool.work = nullptr;
}
