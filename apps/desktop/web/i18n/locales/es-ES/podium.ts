import type { SectionTable } from '../../localeTable'

export const podium: SectionTable<'podium'> = {
  title: 'Configuración del dispositivo Podium',
  navLabel: 'Podium',
  standbyInfo:
    'Las sesiones tienen un límite de 3 horas; al llegar a él, la sesión terminará automáticamente y se procesará la grabación.',
  phases: {
    STANDBY: 'Elige un dispositivo Podium para empezar',
    PREPARE_PREVIEW: 'Conectando con la vista previa',
    PREVIEWING: 'Vista previa en directo',
  },
  loading: {
    preparingPreview: 'Conectando con la transmisión de vista previa...',
    takingOver: 'Tomando el control — finalizando la grabación actual…',
  },
  preview: {
    reconnecting: 'Intentando reconectar…',
    recordingElsewhere: 'Otro usuario está grabando en este Podium. Inicia la grabación para tomar el control.',
  },
  actions: {
    refreshing: 'Actualizando la lista de cámaras',
    refresh: 'Actualizar',
    proceed: 'Continuar',
    startRecording: 'Iniciar grabación',
    stopRecording: 'Detener grabación',
    deleteRecording: 'Eliminar grabación',
    mutePreviewAudio: 'Silenciar el audio de la vista previa',
    unmutePreviewAudio: 'Activar el audio de la vista previa',
  },
  cameraList: {
    label: 'Dispositivos Podium disponibles',
    heading: 'Lista de dispositivos',
    loading: 'Cargando dispositivos...',
    empty: 'No se encontraron dispositivos Podium.',
    recordingSince: 'Empezó hace {{duration}}',
    yourSession: 'Tu sesión',
    columns: {
      name: 'Nombre',
      status: 'Estado',
    },
    status: {
      online: 'Conectado',
      offline: 'Desconectado',
      recording: 'Grabando',
      paused: 'En pausa',
      needsAttention: 'Requiere atención',
    },
  },
  sessionTitle: {
    label: 'Título de la sesión',
    placeholder: 'Se genera automáticamente al elegir el dispositivo',
    resumingExisting: 'Reanudando tu sesión en curso — aquí no se puede cambiar el título.',
  },
  devices: {
    cameraLabel: 'Cámara',
    microphoneLabel: 'Micrófono',
    cameraPlaceholder: 'Selecciona una cámara',
    microphonePlaceholder: 'Selecciona un micrófono',
    cameraEmpty: 'No se ha detectado ninguna cámara',
    microphoneEmpty: 'No se ha detectado ningún micrófono',
  },
  stopwatch: {
    minutesElapsed_one: 'Ha transcurrido {{count}} minuto',
    minutesElapsed_other: 'Han transcurrido {{count}} minutos',
    fiveMinutesRemaining: 'Quedan cinco minutos para que la sesión termine automáticamente.',
  },
  errors: {
    cameraListFailed: 'Error al cargar los dispositivos Podium.',
    previewFailed: 'Error al iniciar la transmisión de vista previa.',
    previewConnect: 'Se perdió la conexión con la transmisión de vista previa.',
    deviceUpdateFailed: 'Error al cambiar el dispositivo activo.',
    recordingStartFailed: 'Error al iniciar la grabación.',
    recordingStopFailed: 'Error al detener la grabación.',
    recordingPauseFailed: 'Error al pausar o reanudar la grabación.',
    recordingDiscardFailed: 'Error al descartar la grabación.',
    maxTimeReached:
      'Se alcanzó el límite de tiempo a las {{time}}. Grabación en pausa. Finaliza la sesión para guardarla.',
    maxTimeReachedResumeBlocked:
      'Se alcanzó el límite de tiempo, así que esta grabación no se puede reanudar. Finaliza la sesión para guardarla.',
    permissionDenied: 'No tienes permiso para acceder a la cámara del docente.',
    discardRestartFailed:
      'Grabación descartada, pero la vista previa no se pudo reiniciar. Inténtalo de nuevo desde la pantalla de configuración.',
    takeoverFailed: 'Error al tomar el control del Podium. Inténtalo de nuevo.',
    releaseTimeout: 'El Podium todavía está guardando la grabación anterior. Inténtalo de nuevo en un momento.',
    resumeUnavailable: 'Esa sesión del Podium ya no se puede reanudar.',
    devicePermission:
      'El Podium no puede grabar — el dispositivo no tiene permiso de acceso a la cámara o al micrófono.',
    deviceReported: 'El Podium tuvo un problema al guardar tu grabación ({{stage}}).',
    deviceReportedWithDetail: 'El Podium ha informado de un problema ({{stage}}): {{detail}}',
    deviceReportedUnknownStage: 'fase desconocida',
  },
  permission: {
    cameraBlocked:
      'Este Podium no puede grabar — no se ha concedido acceso a la cámara en el dispositivo. Concede acceso a la cámara y al micrófono en Ajustes del Sistema en el Mac del Podium.',
    microphoneBlocked:
      'Este Podium no puede grabar — no se ha concedido acceso al micrófono en el dispositivo. Concede acceso a la cámara y al micrófono en Ajustes del Sistema en el Mac del Podium.',
  },
  watchdog: {
    offline: 'Se perdió la conexión con el Podium — si sigue encendido, la grabación continúa en el dispositivo.',
    preemptedTitle: 'Otro usuario ha tomado el control del Podium',
    preempted:
      'Otro usuario ha tomado el control de este Podium. Tu grabación hasta ese momento se está guardando y aparecerá en tus sesiones.',
    endedTitle: 'Grabación detenida',
    ended: 'La grabación se detuvo en el Podium.',
  },
  processingDialog: {
    title: 'Se está procesando la grabación',
    body: 'Tu grabación aparecerá en tus sesiones cuando el dispositivo Podium termine de subirla.',
  },
  confirmations: {
    endSession: '¿Seguro que quieres finalizar esta sesión?',
    discardRecording: '¿Seguro que quieres eliminar definitivamente esta grabación?',
    leavePage: 'Hay una grabación en curso. Si sales de esta página, la grabación terminará.',
    endSessionTitle: '¿Finalizar la sesión?',
    endSessionConfirm: 'Finalizar sesión',
    discardRecordingTitle: '¿Eliminar la grabación?',
    discardRecordingConfirm: 'Eliminar',
    preemptTitle: '¿Tomar el control de este Podium?',
    preemptDescription:
      '{{name}} está grabando ahora. Si tomas el control, esa grabación se detendrá y se guardará. Después podrás ver la vista previa e iniciar la tuya.',
    preemptThisDevice: 'Este Podium',
    preemptTypePrompt: 'Escribe el nombre del Podium para confirmar:',
    preemptConfirm: 'Detener y tomar el control',
  },
  accessibility: {
    videoLabel: 'Vista previa en directo de la cámara seleccionada',
    videoLabelNamed: 'Vista previa en directo de {{name}}',
  },
  banner: {
    activeTitle: 'Tienes una grabación con Podium activa',
    unnamedPodium: 'Podium',
    stop: 'Detener grabación',
    view: 'Ver sesión',
    stopped: 'Grabación detenida. Aparecerá en tus sesiones cuando se haya procesado.',
  },
}
