/*
 * Narrows a physics box query to the solid dynamic bodies whose shapes really overlap the blast
 * circle.
 */
#include "battle/ExplosionQueryCallback.h"

#include <algorithm>

bool ExplosionQueryCallback::ReportFixture(b2Fixture* fixture)
{
    b2Body* body = fixture->GetBody();
    if (body->GetType() != b2_dynamicBody || fixture->IsSensor())
        return true;
    // A body with several fixtures arrives repeatedly; after one hit, its others skip the overlap
    // test.
    if (std::find(m_found.begin(), m_found.end(), body) != m_found.end())
        return true;
    b2CircleShape blast;
    blast.m_radius = m_radius;
    blast.m_p = m_centre;
    b2Transform identity;
    identity.SetIdentity();
    if (b2TestOverlap(&blast, 0, fixture->GetShape(), 0, identity, body->GetTransform()))
        m_found.push_back(body);
    return true;
}
