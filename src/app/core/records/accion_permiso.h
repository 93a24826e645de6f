#pragma once

// The four rights of the permission matrix, per module. A plain value below the auth service, so
// the route table can name the right a path needs without including the service.
enum class AccionPermiso { Ver, Crear, Editar, Eliminar };
