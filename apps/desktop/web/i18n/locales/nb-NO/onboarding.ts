import type { SectionTable } from '../../localeTable'

export const onboarding: SectionTable<'onboarding'> = {
  replayPageTour: 'Vis meg rundt på denne siden',
  moduleIntroTitle: 'Rask omvisning',
  moduleIntroBody: 'Her er en rask gjennomgang. Klikk på Neste for å gå videre, eller på Hopp over for å lukke den.',
  controls: {
    finish: 'Fullfør omvisningen',
    skip: 'Hopp over omvisningen',
    progress: 'Trinn {{current}} av {{total}}',
    waitingForAction: 'Prøv det for å fortsette',
    back: 'Tilbake',
    close: 'Lukk',
    next: 'Neste',
  },
  welcome: {
    title: 'Velkommen til Talvane',
    body: 'La oss ta en rask omvisning i appen, så du vet hvor du finner ting. Du kan hoppe over når som helst og komme tilbake senere fra Innstillinger.',
  },
  sidebar: {
    overviewTitle: 'Sidepanelet ditt',
    overviewBody: 'Dette er hovednavigasjonen din. Her finner du alt du trenger.',
    homeTitle: 'Hjem',
    homeBody: 'Oversikten din med alle øktene og mappene dine.',
    archiveTitle: 'Arkiv',
    archiveBody:
      'Her ligger øktene og mappene du har arkivert. Ingenting er borte for godt - du kan gjenopprette dem når som helst.',
    settingsTitle: 'Innstillinger',
    settingsBody:
      'Profilen din, tilpasningsalternativer og mer finner du i Innstillinger. Vi kommer tilbake hit senere i omvisningen.',
    signOutTitle: 'Logg ut',
    signOutBody: 'Når du er ferdig, kan du logge ut her. Vi kommer tilbake til dette til slutt.',
  },
  dashboard: {
    sessionsTitle: 'Øktene dine',
    sessionsBody:
      'Alle opptakene og opplastingene dine vises i denne tabellen. Klikk på en rad for å åpne den, se transkripsjonen, ta notater og utforske studieverktøyene.',
    searchTitle: 'Søk',
    searchBody: 'Søk etter tittel på økten. Klikk i det tomme feltet for å se og gjenta de siste søkene dine.',
    foldersTitle: 'Mapper',
    foldersBody: 'Samle økter som hører sammen, i mapper, så holder du oversikten ryddig.',
    sharedFoldersTitle: 'Delte mapper',
    sharedFoldersBody: 'Mapper som undervisere har delt med deg, vises her, atskilt fra dine egne.',
  },
  recording: {
    buttonTitle: 'Start et opptak',
    buttonBody: 'Klikk her for å gå til opptaksskjermen. Vi viser deg hvordan den fungerer.',
    controlsTitle: 'Opptakskontroller',
    controlsBody: 'Dette er hovedkontrollene dine. Her kan du starte, sette på pause, fortsette og fullføre opptak.',
    startTitle: 'Trykk på Ta opp',
    startBody:
      'Sett i gang - trykk på opptaksknappen for å starte et opptak. Slapp av, vi lagrer ingenting under omvisningen.',
    discardTitle: 'Forkast opptaket',
    discardBody:
      'Under omvisningen kan du ikke lagre opptak. Trykk på Forkast for å kaste dette øvingsopptaket og fortsette.',
    discardConfirmTitle: 'Bekreft forkastingen',
    discardConfirmBody:
      'Ett trykk til - trykk på Forkast i denne dialogboksen for å kaste øvingsopptaket for godt og fortsette omvisningen.',
  },
  upload: {
    buttonTitle: 'Last opp filer du allerede har',
    buttonBody: 'Har du allerede lyd- eller videofiler, kan du laste dem opp her. Klikk på Last opp for å se hvordan.',
    introTitle: 'Slipp eller bla',
    introBody:
      'Slipp en fil her eller klikk for å bla gjennom. Lyd- og videofiler blir egne økter, og transkripsjonen lages automatisk.',
    supplementaryTitle: 'Egen økt eller tilleggsmateriale',
    supplementaryBody:
      'Filer du laster opp her, blir egne økter. For å legge ved filer (PDF-er, lysbilder, notater) til en eksisterende økt som tilleggsmateriale åpner du økten og bruker panelet Øktdetaljer.',
    backHomeTitle: 'Tilbake til oversikten',
    backHomeBody: 'Klikk på Hjem i sidepanelet for å gå tilbake til oversikten.',
  },
  folders: {
    buttonTitle: 'Organiser med mapper',
    buttonBody: 'Mapper samler økter som hører sammen. Klikk på Ny mappe for å se dialogboksen.',
    dialogTitle: 'Opprett en mappe',
    dialogBody:
      'Gi den et navn, og vanligvis ville du klikket på Opprett. Vi har slått av Opprett under omvisningen - klikk på Avbryt for å fortsette.',
    cancelTitle: 'Avbryt',
    cancelBody: 'Klikk på Avbryt for å lukke dialogboksen uten å opprette noe.',
  },
  settings: {
    openTitle: 'Åpne Innstillinger',
    openBody: 'Klikk på Innstillinger i sidepanelet for å åpne innstillingsdialogen. Vi går gjennom hver fane.',
    accountTitle: 'Konto',
    accountBody: 'Her finner du profilopplysningene og passordet ditt.',
    supportTitle: 'Støtte',
    supportBody:
      'Står du fast? Her finner du kontaktinformasjon og lenker - og herfra kan du også ta denne omvisningen på nytt.',
    customisationTitle: 'Tilpasning',
    customisationBody: 'Tema, språk, datoformat, tekststørrelse og mer.',
    shortcutsTitle: 'Hurtigtaster',
    shortcutsBody: 'En praktisk oversikt over alle hurtigtastene i appen.',
    whatsNewTitle: 'Versjonsmerknader',
    whatsNewBody: 'Se hva som er endret i de siste versjonene.',
    closeTitle: 'Lukk Innstillinger',
    closeBody: 'Klikk på X øverst til høyre for å lukke Innstillinger og fortsette omvisningen.',
  },
  outro: {
    signOutTitle: 'Her logger du ut',
    signOutBody: 'Når du er ferdig for dagen, er det her du logger ut. Ikke klikk nå - det er ett trinn til.',
    finishTitle: 'Da er du klar',
    finishBody:
      'Det var omvisningen! Du kan ta den på nytt når som helst fra Innstillinger > Støtte. Lykke til med opptakene!',
  },
  archive: {
    introTitle: 'Arkiv',
    introBody:
      'Her ligger arkiverte økter og mapper. Gjenopprett et element fra raden, eller velg flere og gjenopprett dem samtidig.',
    viewTitle: 'Liste eller rutenett',
    viewBody: 'Bytt mellom liste- og rutenettvisning av arkivet.',
    searchTitle: 'Søk i arkivet',
    searchBody: 'Finn en arkivert økt eller mappe etter navn.',
  },
  session: {
    headerTitle: 'Økten din',
    headerBody: 'Dette er en økt. Bruk tilbakeknappen for å gå tilbake, og rediger tittelen direkte.',
    panelsTitle: 'Paneler',
    panelsBody:
      'Transkripsjonen, notatene, avspillingen og verktøyene dine ligger i disse panelene. Dra for å endre rekkefølgen, eller åpne dem i egne vinduer.',
  },
}
