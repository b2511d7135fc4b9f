// Destroying tagged lists.
#include "emu/tagged_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Ids in the order the destructors ran. The tests share this vector, so each clears it before
// building its list.
std::vector<int> destroyed;

struct node
{
	explicit node(int id, bool fail = false) : id(id), fail(fail) {}
	// Destructors are noexcept by default, so without noexcept(false) the throw below would end
	// the process instead of reaching EXPECT_THROW.
	~node() noexcept(false)
	{
		// Recorded before the throw, so a node whose teardown fails still shows up.
		destroyed.push_back(id);
		if (fail)
			throw std::runtime_error("teardown");
	}
	node *next = nullptr;
	int id;
	bool fail;
};

template<class List>
node *append(List &list, const char *tag, int id, bool fail = false)
{
	node *object = resource_pool_alloc<node>(&global_resource_pool, __FILE__, __LINE__, id, fail);
	EXPECT_EQ(tagmap_add_unique_hash(&list.map, tag, object, 0), TMERR_NONE);
	*list.tail_ptr = object;
	// tail_ptr now addresses the new node's own link, which makes appending to an empty list and
	// to a filled one the same store.
	list.tail_ptr = &object->next;
	return object;
}

bool map_empty(const tagmap &map)
{
	for (tagmap_entry *entry : map.table)
		if (entry != nullptr)
			return false;
	return true;
}

TEST(TaggedList, DestroysFrontToBackThroughTheGlobalPool)
{
	destroyed.clear();
	std::vector<node *> nodes;
	{
		tagged_device_list<node> list;
		nodes.push_back(append(list, "maincpu", 1));
		nodes.push_back(append(list, "screen", 2));
		nodes.push_back(append(list, "speaker", 3));
		EXPECT_EQ(tagmap_find(&list.map, "screen"), nodes[1]);
	}
	EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 3}));
	// The nodes are gone by now; their addresses serve only as lookup keys and must not be
	// dereferenced.
	for (node *object : nodes)
		EXPECT_EQ(resource_pool_find(&global_resource_pool, object), nullptr);
}

TEST(TaggedList, ResetLeavesAnEmptyUsableList)
{
	destroyed.clear();
	tagged_list<node> list;
	list.reset();
	EXPECT_TRUE(map_empty(list.map));

	append(list, "a1", 1);
	append(list, "b2", 2);
	list.reset();
	EXPECT_EQ(list.head, nullptr);
	EXPECT_EQ(list.tail_ptr, &list.head);
	EXPECT_TRUE(map_empty(list.map));

	// The append stores through tail_ptr, so it reaches head only because the reset pointed
	// tail_ptr back there.
	append(list, "c3", 3);
	EXPECT_EQ(list.head->id, 3);
	list.reset();
	EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 3}));
}

// A list owned by an object of the global pool is destroyed while that
// pool's lock is held, and removes its objects from the same pool.
struct owner
{
	tagged_device_list<node> devices;
};

TEST(TaggedList, OwnerFreedThroughTheSamePool)
{
	destroyed.clear();
	owner *holder = resource_pool_alloc<owner>(&global_resource_pool, __FILE__, __LINE__);
	node *first = append(holder->devices, "first", 1);
	node *second = append(holder->devices, "second", 2);
	global_pool_free_object(holder);
	EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
	EXPECT_EQ(resource_pool_find(&global_resource_pool, first), nullptr);
	EXPECT_EQ(resource_pool_find(&global_resource_pool, second), nullptr);
}

TEST(TaggedList, MapReleasedWhenATeardownThrows)
{
	destroyed.clear();
	tagged_list<node> list;
	append(list, "good", 1);
	append(list, "bad", 2, true);
	node *rest = append(list, "rest", 3);

	EXPECT_THROW(list.reset(), std::runtime_error);
	EXPECT_TRUE(map_empty(list.map));
	// Node 2 threw but was already unlinked, so the list resumes at node 3, still owned by the
	// pool. The second reset destroys just that one.
	EXPECT_EQ(list.head, rest);
	EXPECT_EQ(resource_pool_find(&global_resource_pool, rest)->ptr, rest);

	list.reset();
	EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 3}));
}

} // anonymous namespace
