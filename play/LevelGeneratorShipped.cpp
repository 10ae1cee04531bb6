/*
 * Holds the digests of the shipped waves as a fixed table and lends it to the generator as a
 * read-only view. WaveFor looks up the digest of a wave it has proven here, after the caller's own
 * set of met waves, and a match is counted as rejected and dealt again. The entries are compared
 * with what BoardCanon::WaveDigest returns, so the table holds only as long as that digest is
 * computed the same way. Changing an entry can change which deals are refused, and with that the
 * level a seed gives.
 */
#include <array>

#include "play/LevelGenerator.h"

namespace rm {
namespace {

// levelcheck --grade-scale
constexpr std::array<uint64_t, 120> kShipped = {
    0x05cd637cf0743804ull, 0x08a4372f98e33de0ull, 0x08c4dde762b9beb5ull, 0x0a726e9c6cbf4dedull,
    0x0fc3af26341a55e3ull, 0x10f0c5cb8c875126ull, 0x1247b840935a3087ull, 0x138b70025a0e2d74ull,
    0x164e2e57cadd55cfull, 0x19bb14d8331deaafull, 0x23ba89719fb87ba7ull, 0x23e207a7c2aaa184ull,
    0x27061e12f47fd9bcull, 0x28a56b20a625e16dull, 0x2b956926c2a0303dull, 0x2d31973bddd75a31ull,
    0x32f0546c6922f78dull, 0x341e2f0c18e5bf5dull, 0x365524fde88a171aull, 0x370b6df71d9433b4ull,
    0x372525e5dc3d5f2full, 0x37c53d771c5840daull, 0x383c0657dfe7b1c4ull, 0x3a8b544b3edcb047ull,
    0x3b60e5e9126b61fcull, 0x3d186aeaf90fcc69ull, 0x3d3f5f89187f7af0ull, 0x3dc317da3c8f82e8ull,
    0x403cd7b8f560cad4ull, 0x4454aa0643124212ull, 0x4658b0206f4a25deull, 0x493a4a6db304a4a7ull,
    0x500e814fa11c6176ull, 0x501fd465c9875cc7ull, 0x52231dd5c389b443ull, 0x5296e56e6f9f9e13ull,
    0x531781b14ef7f07dull, 0x5862b318e6739a7aull, 0x5bd3c65031b11574ull, 0x5de803f9f14f5e1aull,
    0x62ff149d4ab7fd1bull, 0x634891f27c46572bull, 0x63a3781f297edbddull, 0x6536a5c47fc72526ull,
    0x68c234a724494715ull, 0x6a39743b167eb1f9ull, 0x6a45d0af0776e427ull, 0x6aec6b412b2689d4ull,
    0x7044df4a9bb97cdcull, 0x7472ad32f364eabdull, 0x74c6e9600dd3d70dull, 0x771b232ef386c3abull,
    0x77b7f81eb7c5a35bull, 0x77dc5dd91c7eedf9ull, 0x7c67695360b86cb5ull, 0x7cb1943be2678737ull,
    0x7d4d690071db8fb8ull, 0x807af17d8fad7969ull, 0x818e2599d14f6ae3ull, 0x81bafc05138dff6cull,
    0x829c757d7647f9b8ull, 0x85cf3230d66aef42ull, 0x87e8976322f5113dull, 0x89480e40af812824ull,
    0x8a12645c57a500f1ull, 0x8a48e0644305a6a1ull, 0x8ae2d03b8ee9c153ull, 0x8b95a49e37bfbadaull,
    0x8d83b654482bdfefull, 0x8f07e3362c7ed9d2ull, 0x903ab74e4634d0a6ull, 0x918ce1d99494b6b6ull,
    0x931aa6dda1cc75b1ull, 0x93e81fbd1dd4673aull, 0x98afcfd127c36ae0ull, 0x9c3069f127b6cde7ull,
    0x9f4e3449fa4dfd4dull, 0xa25197f3ef881b6bull, 0xa400fe717ef5a085ull, 0xa659b1724221277dull,
    0xa6e571fd5c41f21cull, 0xad43f8cc987d2de5ull, 0xafb06341b11c01c2ull, 0xb09875bcedd4870dull,
    0xb2df9571ef27af44ull, 0xb65b37ea169b3308ull, 0xb6844aeafc986123ull, 0xb6a4c86d24855837ull,
    0xb710e73dd87f4fc3ull, 0xb83df9ab7de07279ull, 0xba67e8f982855c8dull, 0xbaf843e652edff39ull,
    0xbb156dbfb3c268a0ull, 0xbdcd005da39a0387ull, 0xbf5f034b6808401bull, 0xbf9e4baac8c9d30bull,
    0xc1dfe0644dfecf73ull, 0xc46d9d41ab93ead5ull, 0xc4c593dbfa46c0beull, 0xc4ce00b9c946ed7eull,
    0xc87190eb1811b14cull, 0xcb52e81325da6dc2ull, 0xcbd88d1d34632e4cull, 0xccb1ddd4dd261031ull,
    0xcd92740ccd392469ull, 0xd00546bd2169e66dull, 0xd04e4e97a51a8e26ull, 0xd072c9f4905f636full,
    0xd0e9ca31f12ad6b9ull, 0xd3b1c0c08ea59852ull, 0xd8311213240a6063ull, 0xde9bc0273f7e12cfull,
    0xe122f68056424354ull, 0xe9516c9ffce4b30dull, 0xf31922abfab3b278ull, 0xf460278b51567918ull,
    0xf859f44cff0185bfull, 0xf8de20c7e2926ddfull, 0xfaf3137284d1c14dull, 0xfd392b93fbedff9bull,
};

}  // namespace

// The view points into a constexpr array with static storage, so it stays valid for the whole run
// and callers neither copy nor free it. WaveFor scans it with std::find, which does not depend on
// the ascending order of the entries.
std::span<const uint64_t> LevelGenerator::ShippedDigests() {
    // The span takes its length, 120, from the array type: a list with fewer entries would be
    // padded with zeros that are searched like real digests.
    return kShipped;
}

}  // namespace rm
