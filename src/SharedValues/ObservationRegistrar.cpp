#include "SharedValues/ObservationRegistrar.h"

#include "SharedValues/ObservationLoop.h"

ObservationRegistrar::ObservationRegistrar()
    : m_subject(ObservationLoop::makeSubject())
{
}

ObservationRegistrar::ObservationRegistrar(const ObservationRegistrar&)
    : ObservationRegistrar()
{
}

ObservationRegistrar& ObservationRegistrar::operator=(const ObservationRegistrar&)
{
    return *this;
}

ObservationRegistrar::~ObservationRegistrar() = default;

void ObservationRegistrar::access() const
{
    ObservationLoop::recordAccess(m_subject);
}

void ObservationRegistrar::didChange() const
{
    ObservationLoop::notifyChange(m_subject);
}
