#pragma once

// How the connections of a database are set up.
struct Configuration {
    bool foreignKeysEnabled = true;
    // The most reader connections a pool opens; they are opened when first needed. Values below 1 count as 1.
    int maximumReaderCount = 5;
};
