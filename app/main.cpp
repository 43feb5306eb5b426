#include "engine/engine.h"

int main() {
    engine::Engine e({});
    e.RunFrame(1.0f / 60);
    return 0;
}
