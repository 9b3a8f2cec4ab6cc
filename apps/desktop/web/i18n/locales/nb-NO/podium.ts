import type { SectionTable } from '../../localeTable'

export const podium: SectionTable<'podium'> = {
  title: 'Oppsett av Podium-enhet',
  navLabel: 'Podium',
  standbyInfo: 'Økter er begrenset til 3 timer. Deretter avsluttes økten automatisk, og opptaket blir behandlet.',
  phases: {
    STANDBY: 'Velg en Podium-enhet for å begynne',
    PREPARE_PREVIEW: 'Kobler til forhåndsvisningen',
    PREVIEWING: 'Direkte forhåndsvisning',
  },
  loading: {
    preparingPreview: 'Kobler til forhåndsvisningsstrømmen...',
    takingOver: 'Tar over — avslutter det pågående opptaket…',
  },
  preview: {
    reconnecting: 'Prøver å koble til igjen…',
    recordingElsewhere: 'En annen bruker tar opp på denne Podium-enheten. Start opptak for å ta den over.',
  },
  actions: {
    refreshing: 'Oppdaterer kameralisten',
    refresh: 'Oppdater',
    proceed: 'Fortsett',
    startRecording: 'Start opptak',
    stopRecording: 'Stopp opptak',
    deleteRecording: 'Slett opptak',
    mutePreviewAudio: 'Demp lyden i forhåndsvisningen',
    unmutePreviewAudio: 'Slå på lyden i forhåndsvisningen',
  },
  cameraList: {
    label: 'Tilgjengelige Podium-enheter',
    heading: 'Enhetsliste',
    loading: 'Laster inn enheter...',
    empty: 'Fant ingen Podium-enheter.',
    recordingSince: 'Startet for {{duration}} siden',
    yourSession: 'Økten din',
    columns: {
      name: 'Navn',
      status: 'Status',
    },
    status: {
      online: 'Tilkoblet',
      offline: 'Frakoblet',
      recording: 'Tar opp',
      paused: 'På pause',
      needsAttention: 'Trenger tilsyn',
    },
  },
  sessionTitle: {
    label: 'Tittel på økten',
    placeholder: 'Lages automatisk når du har valgt enhet',
    resumingExisting: 'Fortsetter den pågående økten din — tittelen kan ikke endres her.',
  },
  devices: {
    cameraLabel: 'Kamera',
    microphoneLabel: 'Mikrofon',
    cameraPlaceholder: 'Velg et kamera',
    microphonePlaceholder: 'Velg en mikrofon',
    cameraEmpty: 'Ingen kameraer funnet',
    microphoneEmpty: 'Ingen mikrofoner funnet',
  },
  stopwatch: {
    minutesElapsed_one: '{{count}} minutt har gått',
    minutesElapsed_other: '{{count}} minutter har gått',
    fiveMinutesRemaining: 'Fem minutter igjen før økten avsluttes automatisk.',
  },
  errors: {
    cameraListFailed: 'Kunne ikke laste inn Podium-enheter.',
    previewFailed: 'Kunne ikke starte forhåndsvisningsstrømmen.',
    previewConnect: 'Mistet forbindelsen til forhåndsvisningsstrømmen.',
    deviceUpdateFailed: 'Kunne ikke bytte aktiv enhet.',
    recordingStartFailed: 'Kunne ikke starte opptaket.',
    recordingStopFailed: 'Kunne ikke stoppe opptaket.',
    recordingPauseFailed: 'Kunne ikke sette opptaket på pause eller fortsette det.',
    recordingDiscardFailed: 'Kunne ikke forkaste opptaket.',
    maxTimeReached: 'Tidsgrensen ble nådd kl. {{time}}. Opptaket er satt på pause. Avslutt økten for å lagre det.',
    maxTimeReachedResumeBlocked:
      'Tidsgrensen er nådd, så dette opptaket kan ikke fortsettes. Avslutt økten for å lagre det.',
    permissionDenied: 'Du har ikke tillatelse til å bruke underviserkameraet.',
    discardRestartFailed:
      'Opptaket er forkastet, men forhåndsvisningen kunne ikke startes på nytt. Prøv igjen fra oppsettskjermen.',
    takeoverFailed: 'Kunne ikke ta over Podium. Prøv igjen.',
    releaseTimeout: 'Podium lagrer fortsatt det forrige opptaket. Prøv igjen om et øyeblikk.',
    resumeUnavailable: 'Den Podium-økten kan ikke lenger fortsettes.',
    devicePermission: 'Podium kan ikke ta opp — enheten har ikke fått tilgang til kamera eller mikrofon.',
    deviceReported: 'Podium fikk et problem med å lagre opptaket ditt ({{stage}}).',
    deviceReportedWithDetail: 'Podium rapporterte et problem ({{stage}}): {{detail}}',
    deviceReportedUnknownStage: 'ukjent trinn',
  },
  permission: {
    cameraBlocked:
      'Denne Podium-enheten kan ikke ta opp — enheten har ikke fått tilgang til kameraet. Gi tilgang til kamera og mikrofon i Systeminnstillinger på Podium-Macen.',
    microphoneBlocked:
      'Denne Podium-enheten kan ikke ta opp — enheten har ikke fått tilgang til mikrofonen. Gi tilgang til kamera og mikrofon i Systeminnstillinger på Podium-Macen.',
  },
  watchdog: {
    offline: 'Forbindelsen til Podium er brutt — hvis den fortsatt har strøm, fortsetter opptaket på enheten.',
    preemptedTitle: 'Podium er overtatt',
    preempted:
      'En annen bruker har tatt over denne Podium-enheten. Opptaket ditt fram til da blir lagret og vises i øktene dine.',
    endedTitle: 'Opptaket er stoppet',
    ended: 'Opptaket ble stoppet på Podium-enheten.',
  },
  processingDialog: {
    title: 'Opptaket behandles',
    body: 'Opptaket ditt vises i øktene dine når Podium-enheten er ferdig med opplastingen.',
  },
  confirmations: {
    endSession: 'Er du sikker på at du vil avslutte denne økten?',
    discardRecording: 'Er du sikker på at du vil slette dette opptaket for godt?',
    leavePage: 'Et opptak pågår. Hvis du forlater denne siden, avsluttes opptaket.',
    endSessionTitle: 'Avslutte økten?',
    endSessionConfirm: 'Avslutt økten',
    discardRecordingTitle: 'Slette opptaket?',
    discardRecordingConfirm: 'Slett',
    preemptTitle: 'Ta over denne Podium-enheten?',
    preemptDescription:
      '{{name}} tar opp nå. Hvis du tar over, stoppes og lagres det opptaket. Deretter kan du forhåndsvise og starte ditt eget.',
    preemptThisDevice: 'Denne Podium-enheten',
    preemptTypePrompt: 'Skriv inn navnet på Podium-enheten for å bekrefte:',
    preemptConfirm: 'Stopp og ta over',
  },
  accessibility: {
    videoLabel: 'Direkte forhåndsvisning fra valgt kamera',
    videoLabelNamed: 'Direkte forhåndsvisning fra {{name}}',
  },
  banner: {
    activeTitle: 'Du har et aktivt Podium-opptak',
    unnamedPodium: 'Podium',
    stop: 'Stopp opptak',
    view: 'Vis økten',
    stopped: 'Opptaket er stoppet. Det vises i øktene dine når det er behandlet.',
  },
}
