// Linked with every object of the platform layer and nothing above it.
int main()
{
    return 0;
}
